// The environment variables the platform reads.

#include "environment.h"

#include <cstdlib>

namespace ausweg {

bool is_set(const char *value)
{
    return value != nullptr && *value != '\0';
}

const char *environment(const char *name)
{
    const char *value = std::getenv(name);
    return is_set(value) ? value : nullptr;
}

} // namespace ausweg
