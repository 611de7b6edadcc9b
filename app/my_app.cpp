#include "my_app.h"

#include "my_frame.h"
#include "utf8_locale.h"

// The constructor runs before the toolkit initialises, so every conversion
// from the first one on is UTF-8.
MyApp::MyApp()
{
    UseUtf8CharacterType();
}

// The base OnInit is not called: the program takes no command line.
bool MyApp::OnInit()
{
    MyFrame* frame = new MyFrame("zelvane");
    frame->Show(true);
    return true;
}
