#pragma once

// The languages the windows speak. German is the language the texts are written in; English is
// the translation every other language gets. Plain C++: the start chooses it before Qt runs.
namespace quelmar {

enum class InterfaceLanguage { German, English };

} // namespace quelmar
