#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "files/file_system.h"

namespace ostrel {

// The files one run reads and writes. An output must name neither an input (the same path, a
// link, another spelling) nor another output of the run, or one of them is lost; this is checked
// before the output is created.
class RunFiles {
public:
    void addInput(const std::string& path);
    // An output the run is going to write. All outputs of a pair are added before its first one
    // is created, so that two of them naming one file fail before anything is written.
    void addOutput(const std::string& path);
    // path, an output added before, names no input of the run and no file that another output of
    // the run names.
    bool mayWrite(const std::string& path) const;
    // path names an existing file that is one of the inputs.
    bool isInput(const std::string& path) const;

private:
    struct IdentityHash {
        std::size_t operator()(const FileIdentity& identity) const {
            return std::hash<std::uint64_t>{}(identity.file * 31 + identity.device);
        }
    };

    std::unordered_set<FileIdentity, IdentityHash> inputs_;
    // The files the outputs will replace, links followed, with how many outputs name each.
    std::unordered_map<std::string, int> outputTargets_;
    // Each output's target, worked out once.
    std::unordered_map<std::string, std::string> targetOfOutput_;
};

}  // namespace ostrel
