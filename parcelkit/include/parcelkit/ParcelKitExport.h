// The one export macro of ParcelKit: what it marks is the library's interface;
// everything else stays hidden.
#pragma once

#if defined(_WIN32)
#if defined(PARCELKIT_BUILDING)
#define PARCELKIT_API __declspec(dllexport)
#else
#define PARCELKIT_API __declspec(dllimport)
#endif
#else
#define PARCELKIT_API __attribute__((visibility("default")))
#endif
