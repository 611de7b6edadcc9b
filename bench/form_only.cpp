// zelvane's form and nothing else: the window as zelvane makes it, without
// the command line or the offer of set-ups left unsaved. What zelvane's own
// start-up is held against, to show what keeping typing safe costs.
#include "app/my_app.h"
#include "app/my_frame.h"

#include <wx/app.h>

class FormOnlyApp : public MyApp
{
public:
    bool OnInit() override
    {
        (new MyFrame("zelvane"))->Show(true);
        return true;
    }
};

wxIMPLEMENT_APP(FormOnlyApp);
