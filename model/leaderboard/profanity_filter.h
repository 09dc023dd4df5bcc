// profanity_filter.h -- refuses names that spell a listed word once disguises are taken off:
// case, accents, look-alike digits and symbols, separators and doubled letters.
//
//   ProfanityFilter filter(designerData.profanity);   // assets/data/profanity.json
//   if (filter.IsOffensive(name)) ...
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Ombrel::Util {

class ProfanityFilter {
public:
    ProfanityFilter() = default;  // accepts every name
    explicit ProfanityFilter(const std::vector<std::string>& words);

    bool IsOffensive(std::string_view userName) const;

    // Lower case ASCII letters only: accents dropped, 0->o 1->i 3->e 4->a 5->s 7->t @->a $->s,
    // everything else removed, runs of one letter kept once.
    static std::string Normalise(std::string_view text);

private:
    std::vector<std::string> _words;  // normalised
};

}  // namespace Ombrel::Util
