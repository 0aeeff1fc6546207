// CRosterSeedApp: runs the main dialog; the program ends when it ends.
#pragma once

#include "ui/win_app.h"

class CRosterSeedApp : public CWinApp {
 public:
  CRosterSeedApp();
  BOOL InitInstance() override;

  DECLARE_MESSAGE_MAP()
};
