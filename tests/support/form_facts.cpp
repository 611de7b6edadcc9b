// What the shell tests need to know of the form and of the examples, from
// the program's own tables, so that no script reads C++ source:
//   form_facts places  one input a line: its spoken name, a tab, and
//                      "x y width height" of its place on the form at the
//                      design's text size (-1: the control's own size)
//   form_facts sample  the ORVEX long-camera example file (OrvexLongFile)
// Needs nothing but wxWidgets' base library, so that the installed
// package's tests can build it from the source tree too.
#include "form/form_inputs.h"
#include "support/examples.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "places") == 0)
    {
        for (const FormInputInfo& input : FormInputs)
            std::printf("%s\t%d %d %d %d\n", input.name, input.place.x, input.place.y,
                        input.place.width, input.place.height);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "sample") == 0)
        return std::fputs(OrvexLongFile, stdout) < 0 ? 1 : 0;
    std::fputs("Usage: form_facts places|sample\n", stderr);
    return 2;
}
