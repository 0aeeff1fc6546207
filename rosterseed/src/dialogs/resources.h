// Registers RosterSeed's string table and dialog templates with the framework.
#pragma once

void RegisterRosterSeedResources();
