/*
 * Stores a pointer to the caller's templates, not a copy, and searches them linearly; the first
 * matching ID wins.
 */
#include "ui/dialog_template.h"

namespace {
const DialogTemplate* gTemplates = nullptr;
std::size_t gCount = 0;
}  // namespace

void AfxSetDialogTemplates(const DialogTemplate* templates, std::size_t count) {
  gTemplates = templates;
  gCount = count;
}

const DialogTemplate* AfxFindDialogTemplate(UINT id) {
  for (std::size_t i = 0; i < gCount; ++i) {
    if (gTemplates[i].id == id) return &gTemplates[i];
  }
  return nullptr;
}
