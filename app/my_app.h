// The application: the command line read before the toolkit starts, the
// language, the dialogs' names and the main window.
#ifndef ZELVANE_APP_MY_APP_H
#define ZELVANE_APP_MY_APP_H

#include <wx/app.h>

#include <string>

class MyApp : public wxApp
{
public:
    MyApp();
    bool Initialize(int& argc, wxChar** argv) wxOVERRIDE;
    bool OnInit() wxOVERRIDE;
};

// Every dialog reaches the accessibility bus by its title once it shows.
void NameDialogsByTitle();

// The definition file named on the command line, as an absolute path in the
// bytes it was given; empty when none was named.
extern std::string StartupFile;

// Reads zelvane's command line, [FILE], before the toolkit starts, so that
// --help works without a display. Returns -1 to go on, else the status to
// exit with.
int ReadZelvaneArguments(int argc, char** argv);

#endif
