#include "state_folder.h"

#include <cstdlib>

namespace
{
std::string EnvironmentValue(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}
} // namespace

std::string StateFolder()
{
    const std::string state = EnvironmentValue("XDG_STATE_HOME");
    if (!state.empty() && state[0] == '/')
        return state + "/zelvane";
    const std::string home = EnvironmentValue("HOME");
    if (!home.empty() && home[0] == '/')
        return home + "/.local/state/zelvane";
    return std::string();
}
