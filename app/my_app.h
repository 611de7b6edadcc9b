#ifndef ZELVANE_APP_MY_APP_H
#define ZELVANE_APP_MY_APP_H

#include <wx/app.h>

class MyApp : public wxApp
{
public:
    MyApp();
    bool OnInit() wxOVERRIDE;
};

#endif
