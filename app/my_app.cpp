#include "my_app.h"

#include "core/command_line.h"
#include "my_frame.h"
#include "core/utf8_locale.h"
#include "core/texts.h"

#include <wx/intl.h>
#include <wx/strconv.h>
#include <wx/utils.h>

#ifdef __WXGTK3__
#include <gtk/gtk.h>

namespace
{
// GTK names a message box by its icon ("Question", "Warning"); a screen
// reader should say its title ("Unsaved Changes").
gboolean NameByTitle(GSignalInvocationHint*, guint, const GValue* values, gpointer)
{
    GObject* object = static_cast<GObject*>(g_value_get_object(&values[0]));
    if (GTK_IS_DIALOG(object))
    {
        const char* title = gtk_window_get_title(GTK_WINDOW(object));
        if (title && *title)
            atk_object_set_name(gtk_widget_get_accessible(GTK_WIDGET(object)), title);
    }
    return TRUE;
}
} // namespace

void NameDialogsByTitle()
{
    static bool hooked = false;
    if (hooked)
        return;
    hooked = true;
    g_signal_add_emission_hook(g_signal_lookup("map", GTK_TYPE_WIDGET), 0, NameByTitle, nullptr,
                               nullptr);
}
#else
void NameDialogsByTitle() {}
#endif

std::string StartupFile;

namespace
{
// Until the window is mapped where the window manager put it, for a second
// at most.
void WaitUntilOnScreen(wxWindow* window)
{
#ifdef __WXGTK3__
    for (int i = 0; i < 200; ++i)
    {
        GdkWindow* shown = gtk_widget_get_window(window->GetHandle());
        if (shown && gdk_window_is_viewable(shown))
            return;
        wxYield();
        wxMilliSleep(5);
    }
#else
    (void)window;
#endif
}
} // namespace

// The constructor runs before the toolkit initialises, so every conversion
// from the first one on is UTF-8.
MyApp::MyApp()
{
    UseUtf8CharacterType();
}

bool MyApp::Initialize(int& argc, wxChar** argv)
{
    if (!wxApp::Initialize(argc, argv))
        return false;
    // A file name is bytes, UTF-8 or not (older systems wrote Latin-1). Read
    // this way every name comes back to exactly its own bytes, and bytes
    // that are not UTF-8 show as octal escapes ("caf\351.zelset"). The
    // toolkit's own conversion reads them as Latin-1 and writes UTF-8, which
    // names another file.
    static wxMBConvUTF8 fileNames(wxMBConvUTF8::MAP_INVALID_UTF8_TO_OCTAL);
    wxConvFileName = &fileNames;
    NameDialogsByTitle();
    return true;
}

// The base OnInit is not called: the command line was read before the
// toolkit started.
bool MyApp::OnInit()
{
    MyFrame* frame = new MyFrame("zelvane");
    frame->Show(true);
    // The boxes below are centred on the window: on a window not yet on the
    // screen they would stand at the screen's corner.
    WaitUntilOnScreen(frame);
    // A set-up left unsaved comes first; the named file then opens as Open
    // would, asking about the restored changes.
    frame->OfferLeftCopies();
    // A restored set-up of that very file stays: its Save is guarded.
    if (!StartupFile.empty() && !frame->ShowsFile(StartupFile))
        frame->OpenNamedFile(FileNameText(StartupFile));
    return true;
}

int ReadZelvaneArguments(int argc, char** argv)
{
    wxCmdLineParser parser;
    parser.AddParam("FILE", wxCMD_LINE_VAL_STRING, wxCMD_LINE_PARAM_OPTIONAL);
    const int status = ReadArguments(
        parser, argc, argv, "zelvane", "zelvane [OPTION]... [FILE]",
        _("Set up a spectrograph observation and store it as a zelset definition file.\n"
          "With FILE, the window opens showing that file, and Save writes back to it."));
    if (status >= 0)
        return status;
    const std::vector<std::string> files = Operands(argc, argv);
    if (parser.GetParamCount() == 1 && !files.empty())
        StartupFile = AbsolutePath(files.front());
    return -1;
}
