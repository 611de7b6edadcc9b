#ifndef ZELVANE_APP_MY_APP_H
#define ZELVANE_APP_MY_APP_H

#include <wx/app.h>

class MyApp : public wxApp
{
public:
    MyApp();
    bool OnInit() wxOVERRIDE;
};

// The definition file named on the command line, as an absolute path; empty
// when none was named.
extern wxString StartupFile;

// Reads zelvane's command line, [FILE], before the toolkit starts, so that
// --help works without a display. Returns -1 to go on, else the status to
// exit with.
int ReadZelvaneArguments(int argc, char** argv);

#endif
