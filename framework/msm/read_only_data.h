// read_only_data.h -- the machine's shared data table and a read-only view of it.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "framework/msm/any_object.h"
#include "framework/util/type_name.h"

namespace Ombrel::Util::ModularStateMachine {

// Shared data keyed by string; typed keys are qualified type names. A child machine
// shares its parent's table, hence the shared ownership.
using DataTable = std::unordered_map<std::string, AnyObject>;
using DataTablePtr = std::shared_ptr<DataTable>;

class ReadOnlyData {
public:
    explicit ReadOnlyData(DataTablePtr table) : _table(std::move(table)) {}

    // A missing key is a programming error: throws std::out_of_range naming the key.
    const AnyObject& Get(const std::string& name) const {
        auto found = _table->find(name);
        if (found == _table->end())
            throw std::out_of_range("No data named " + name);
        return found->second;
    }
    template <typename T>
    DataRefOf<T> Get() const {
        return Get(QualifiedNameOf<T>()).template As<DataRefOf<T>>();
    }

private:
    DataTablePtr _table;
};

}  // namespace Ombrel::Util::ModularStateMachine
