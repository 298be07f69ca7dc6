// The programs' own controls by layout tag, as their windows make them, for
// tests that build every layout of the skins.
#pragma once

#include "ui/duilib.h"

namespace layout_tests {

DuiLib::CControlUI* MakeProgramControl(LPCTSTR tag);

}  // namespace layout_tests
