// The environment variables the platform reads.
#ifndef AUSWEG_ENVIRONMENT_H
#define AUSWEG_ENVIRONMENT_H

namespace ausweg {

// True when `value` is a value at all: not null and not empty. An empty variable
// counts as unset, as the conventions for DISPLAY, NO_COLOR and the language say.
bool is_set(const char *value);

// The value of the environment variable `name`, or null when it is unset or empty.
const char *environment(const char *name);

} // namespace ausweg

#endif
