#pragma once
// A demo folder written into a fresh temporary folder for one picture and
// removed again afterwards. The program's settings and folders point into it
// (as scripts/run points them at demo/out), so a picture never touches the
// user's own settings.

#include "snapshot_environment.h"

#include <string>

class SnapshotDemoFolder {
public:
    SnapshotDemoFolder();
    ~SnapshotDemoFolder();
    SnapshotDemoFolder(const SnapshotDemoFolder&) = delete;
    SnapshotDemoFolder& operator=(const SnapshotDemoFolder&) = delete;

    const std::string& Root() const { return root_; }

private:
    std::string root_;
    ScopedEnvironment environment_;
};
