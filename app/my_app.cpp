#include "my_app.h"

#include "command_line.h"
#include "my_frame.h"
#include "utf8_locale.h"

wxString StartupFile;

// The constructor runs before the toolkit initialises, so every conversion
// from the first one on is UTF-8.
MyApp::MyApp()
{
    UseUtf8CharacterType();
}

// The base OnInit is not called: the command line was read before the
// toolkit started.
bool MyApp::OnInit()
{
    MyFrame* frame = new MyFrame("zelvane");
    frame->Show(true);
    if (!StartupFile.empty())
        frame->OpenDefinitionFile(StartupFile);
    return true;
}

int ReadZelvaneArguments(int argc, char** argv)
{
    wxCmdLineParser parser;
    parser.AddParam("FILE", wxCMD_LINE_VAL_STRING, wxCMD_LINE_PARAM_OPTIONAL);
    const int status = ReadArguments(
        parser, argc, argv, "zelvane",
        "Set up a spectrograph observation and store it as a zelset definition file.\n"
        "With FILE, the window opens showing that file, and Save writes back to it.");
    if (status >= 0)
        return status;
    if (parser.GetParamCount() == 1)
        StartupFile = AbsolutePath(parser.GetParam(0));
    return -1;
}
