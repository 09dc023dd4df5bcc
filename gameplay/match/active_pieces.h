// active_pieces.h -- the list of the pieces on the board as the match shares it with the state
// machine's data table, under the name the other behaviours look it up by.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/handle.h"
#include "framework/util/type_name.h"

namespace Ombrel::Gameplay {
class Piece;
using ActivePieceList = std::vector<engine::Handle<Piece>>;
}  // namespace Ombrel::Gameplay

namespace Ombrel::Util {
template <>
struct TypeNaming<Gameplay::ActivePieceList> {
    static std::string Qualified() {
        return "System.Collections.Generic.List`1[Ombrel.Gameplay.Piece]";
    }
};
}  // namespace Ombrel::Util
