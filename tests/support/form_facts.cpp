// What the shell tests need to know of the form and of the examples, from
// the program's own tables, so that no script reads C++ source:
//   form_facts places  one input a line: its spoken name, a tab, and
//                      "x y width height" of its place on the form at the
//                      design's text size (-1: the control's own size)
//   form_facts inputs  the spoken names of the inputs on the form while it
//                      shows the ORVEX long-camera example, one a line, in
//                      the table's order
//   form_facts sample  the ORVEX long-camera example file (OrvexLongFile)
//   form_facts sample NAME  the example file of that name: orvex_long,
//                      orvex_short or talm3_direct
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
    if (argc == 2 && std::strcmp(argv[1], "inputs") == 0)
    {
        const ObservationRecord example = OrvexLongExample();
        for (int i = 0; i < FormInputCount; ++i)
            if (InputOnForm(FormInput(i), example))
                std::printf("%s\n", InputName(FormInput(i), example).utf8_str().data());
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "sample") == 0)
        return std::fputs(OrvexLongFile, stdout) < 0 ? 1 : 0;
    const struct
    {
        const char* name;
        const char* file;
    } named[] = {{"orvex_long", OrvexLongFile}, {"orvex_short", OrvexShortFile}, {"talm3_direct", Talm3DirectFile}};
    if (argc == 3 && std::strcmp(argv[1], "sample") == 0)
        for (const auto& example : named)
            if (std::strcmp(argv[2], example.name) == 0)
                return std::fputs(example.file, stdout) < 0 ? 1 : 0;
    std::fputs("Usage: form_facts places|inputs|sample [orvex_long|orvex_short|talm3_direct]\n", stderr);
    return 2;
}
