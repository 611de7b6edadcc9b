// Set-ups to start from: the user's own in $XDG_DATA_HOME/zelvane/templates,
// and those an observatory or the package ships in each $XDG_DATA_DIRS
// entry's zelvane/templates.
#ifndef ZELVANE_CORE_TEMPLATES_H
#define ZELVANE_CORE_TEMPLATES_H

#include <string>
#include <vector>

struct SetUpTemplate
{
    // The file's name without ".zelset", as bytes.
    std::string name;
    std::string path;
};

// $XDG_DATA_HOME/zelvane/templates, or ~/.local/share/zelvane/templates when
// that is unset or not absolute; empty when neither can be told. Where that
// belongs to another account (root with a user's HOME), the same in the
// home of the account zelvane runs as.
std::string UserTemplateFolder();

// The user's folder first, then each absolute $XDG_DATA_DIRS entry's
// (/usr/local/share:/usr/share when that is unset or empty).
std::vector<std::string> TemplateFolders();

// The *.zelset files in the folders, one for each name, the first folder's
// taking it; within each folder by name, case aside. Hidden files and names that are
// only ".zelset" are left out; folders that cannot be read give none.
// userCount: how many of them come from the first folder.
std::vector<SetUpTemplate> ListTemplates(const std::vector<std::string>& folders,
                                         std::size_t* userCount = nullptr);

// Whether a name typed for Save as Template can name a file of its own in
// the folder: not empty, no "/", not starting with ".".
bool TemplateNameAllowed(const std::string& name);

#endif
