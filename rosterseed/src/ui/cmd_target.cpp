/*
 * Runs the first entry bound to a message, searching the class's own map and then each base map;
 * the empty base table ends the chain.
 */
#include "ui/cmd_target.h"

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const {
  static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, nullptr, nullptr}};
  static const AFX_MSGMAP map{nullptr, entries};
  return &map;
}

BOOL CCmdTarget::OnCmdMsg(UINT message, UINT code, int id, HELPINFO* info, BOOL* result) {
  for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->base) {
    // The entry whose handlers are both null ends each table.
    for (const AFX_MSGMAP_ENTRY* e = map->entries; e->handler || e->helpHandler; ++e) {
      if (e->message != message) continue;
      if (message == WM_COMMAND && (e->code != code || e->id != id)) continue;
      if (e->handler) {
        (this->*e->handler)();
      } else {
        BOOL r = (this->*e->helpHandler)(info);
        // A help handler's answer reaches the caller only when it passed `result`.
        if (result) *result = r;
      }
      return TRUE;
    }
  }
  return FALSE;
}
