// A fresh device root in a temporary directory for each test, removed afterwards.
#pragma once

#include "platform/foundation/DeviceFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class TempDeviceRoot : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "orrery-root-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        foundation::setDeviceRoot(root_);
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    // Writes raw bytes at a device path, bypassing the contract's writer.
    void writeRaw(const std::string& devicePath, const std::string& bytes) {
        const auto path = *foundation::hostPath(devicePath);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    std::string readRaw(const std::string& devicePath) {
        std::ifstream in(*foundation::hostPath(devicePath), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // The contents of the settings files kept aside as unreadable, by name.
    std::vector<std::string> keptUnreadableSettings() {
        const std::string folder = "/var/mobile/Library/Preferences/";
        std::vector<std::string> kept;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(*foundation::hostPath(folder), error))
            if (const std::string name = entry.path().filename().string(); name.starts_with("org.orrery.dock.unreadable-"))
                kept.push_back(readRaw(folder + name));
        return kept;
    }

    std::filesystem::path root_;
};
