// The language of this process's boxes, decided once from its environment.

#include "language.h"

#include "environment.h"

namespace ausweg {

const Answers &answers()
{
    static const Answers decided =
        answers_for_locale(messages_locale(environment("LC_ALL"), environment("LC_MESSAGES"), environment("LANG")));
    return decided;
}

} // namespace ausweg
