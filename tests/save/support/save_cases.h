// save_cases.h -- the graphs our C# peer builds (peer/peer.cs, Cases), built here the same way.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/progress/persistent_data.h"

namespace SaveTest {

using Ombrel::Model::SaveFile::PersistentData;

std::unique_ptr<PersistentData> FreshCase();
std::unique_ptr<PersistentData> RichCase();
std::unique_ptr<PersistentData> ExtremesCase();
std::unique_ptr<PersistentData> TutorialsCase();

// Every case the current peer writes, by name.
std::vector<std::pair<std::string, std::unique_ptr<PersistentData>>> AllCases();

}  // namespace SaveTest
