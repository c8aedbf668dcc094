#pragma once
// The private world of the tests of the program's run with the whole demo
// folder: the plain world and the print header and footer in its program
// folder.

#include "../session/plain_demo_world.h"
#include "kursvang/tools/demo_data.h"

namespace kursvang::test {

struct DemoWorld : PlainDemoWorld {
    DemoWorld()
        : PlainDemoWorld(tools::WriteDemoHeaderFooterFiles) {}
};

} // namespace kursvang::test
