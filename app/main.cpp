#include "my_app.h"

wxIMPLEMENT_APP(MyApp);
