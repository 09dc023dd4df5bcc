// cloud_json.h -- the cloud copy of the save: one line of JSON with the public members in save
// order; observables as {"Value": n}, dictionaries as objects, the mode as its number, ISO 8601
// date-times, null for absent strings. The support form (savetool) adds activeBoosters.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "model/progress/persistent_data.h"

namespace Ombrel::Model::SaveFile {

enum class JsonForm {
    Cloud,    // the cloud copy: public members only
    Support,  // the cloud copy plus activeBoosters
};

std::string ToSaveJson(const PersistentData& save, JsonForm form = JsonForm::Cloud);

// Larger documents are refused unread. Room for the cloud copy of the largest local file the
// reader takes (4 MiB): a string byte can take six in JSON ("\u0001").
constexpr std::size_t kMaxSaveJsonBytes = 32u << 20;

struct JsonReadResult {
    std::unique_ptr<PersistentData> data;  // null for a refused document and for "null"
    std::string error;                     // empty unless refused
};

// Reads a document into a new PersistentData: members present overwrite the new record's
// values, types and sizes are checked, unknown members are refused; Migrate hooks run (an absent
// Coins, Orbs or boosterModifiers counts as missing, as null does). activeBoosters is accepted
// only in the support form; a record without it (every cloud copy) gets neutral booster modifiers.
JsonReadResult FromSaveJson(std::string_view text, JsonForm form = JsonForm::Cloud);

}  // namespace Ombrel::Model::SaveFile
