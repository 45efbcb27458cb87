#pragma once
// A settings store in a fresh temporary folder, removed with the fixture; reopen() gives a
// second store on the same file, to see what has really been committed (an in-memory copy
// of the file, since the first store owns it).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/store/SettingsStore.h"

class TempSettings : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "fizzpaw-app-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        store_ = engine::SettingsStore::open(file());
    }
    void TearDown() override
    {
        store_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    std::filesystem::path file() const { return dir_ / "settings.sqlite"; }
    engine::SettingsStore& store() { return *store_; }
    std::unique_ptr<engine::SettingsStore> reopen() const { return engine::SettingsStore::open(file()); }

private:
    std::filesystem::path dir_;
    std::unique_ptr<engine::SettingsStore> store_;
};
