// The language of this process's boxes.
#ifndef AUSWEG_LANGUAGE_H
#define AUSWEG_LANGUAGE_H

#include "answers.h"

namespace ausweg {

// The answers of this process: those of the locale the C library takes messages from
// (LC_ALL, LC_MESSAGES, LANG), decided once, at the first call.
const Answers &answers();

} // namespace ausweg

#endif
