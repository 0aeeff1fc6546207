// Message maps: tables that bind a message (and for commands a control ID and
// notification) to a handler of the class, chained to the base class's table.
#pragma once

#include "ui/afx_types.h"

class CCmdTarget;
using AFX_PMSG = void (CCmdTarget::*)();
using AFX_PMSG_HELPINFO = BOOL (CCmdTarget::*)(HELPINFO*);

// One binding; exactly one of the handlers is set, the other is null.
struct AFX_MSGMAP_ENTRY {
  UINT message;
  UINT code;
  int id;
  AFX_PMSG handler;
  AFX_PMSG_HELPINFO helpHandler;
};

struct AFX_MSGMAP {
  const AFX_MSGMAP* base;
  const AFX_MSGMAP_ENTRY* entries;  // ends with an entry whose handlers are null
};

class CCmdTarget {
 public:
  virtual ~CCmdTarget() = default;

  // Runs the handler that the map binds to the message; false when none does.
  BOOL OnCmdMsg(UINT message, UINT code, int id, HELPINFO* info = nullptr, BOOL* result = nullptr);

 protected:
  virtual const AFX_MSGMAP* GetMessageMap() const;
};

#define DECLARE_MESSAGE_MAP() \
 protected:                   \
  const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)        \
  const AFX_MSGMAP* theClass::GetMessageMap() const { \
    using ThisClass = theClass;                       \
    using TheBaseClass = baseClass;                   \
    static const AFX_MSGMAP_ENTRY entries[] = {
#define END_MESSAGE_MAP()                                                    \
  { 0, 0, 0, nullptr, nullptr }                                              \
  }                                                                          \
  ;                                                                          \
  static const AFX_MSGMAP map{this->TheBaseClass::GetMessageMap(), entries}; \
  return &map;                                                               \
  }

#define ON_COMMAND(id, fn) {WM_COMMAND, BN_CLICKED, (id), static_cast<AFX_PMSG>(&ThisClass::fn), nullptr},
#define ON_BN_CLICKED(id, fn) ON_COMMAND(id, fn)
#define ON_WM_CLOSE() {WM_CLOSE, 0, 0, static_cast<AFX_PMSG>(&ThisClass::OnClose), nullptr},
#define ON_WM_HELPINFO() {WM_HELP, 0, 0, nullptr, static_cast<AFX_PMSG_HELPINFO>(&ThisClass::OnHelpInfo)},
