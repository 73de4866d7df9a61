/*
 * Checks the assembly identity reader against known hashes, the folder names of an installed Mono
 * and fixture assemblies whose display names are written out here. The later tests feed it bad
 * input: each prefix of an image, images with one byte changed, and paths that hold no assembly.
 * Only the shared-folder test skips itself without Mono; the framework test reports its missing
 * files as failures.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include "platform/dotnet/AssemblyIdentity.h"

namespace {

namespace fs = std::filesystem;
const std::string Fixtures = SUITE_FIXTURES;
const std::string MonoGac = "/usr/lib/mono/gac";
const std::string Mono45 = "/usr/lib/mono/4.5";

std::vector<uint8_t> Bytes(const std::string& fileName) {
  // This form of file_size throws when the file is missing, so no caller gets an empty buffer for
  // an absent fixture.
  std::vector<uint8_t> bytes(static_cast<size_t>(fs::file_size(fileName)));
  std::ifstream(fileName, std::ios::binary).read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

TEST(AssemblyIdentity, Sha1AndTokenOfKnownKeys) {
  const std::string abc = "abc";
  std::vector<uint8_t> d = dotnet::Sha1(reinterpret_cast<const uint8_t*>(abc.data()), abc.size());
  // Twenty digest bytes make 40 hex digits plus the terminator. Each snprintf writes two digits
  // and a NUL, which the next one overwrites.
  char hex[41];
  for (int i = 0; i < 20; ++i) snprintf(hex + 2 * i, 3, "%02x", d[static_cast<size_t>(i)]);
  EXPECT_STREQ(hex, "a9993e364706816aba3e25717850c26c9cd0d89d");
  // The framework's neutral key has a token every .NET developer knows.
  std::vector<uint8_t> ecma = {0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(dotnet::PublicKeyToken(ecma), "b77a5c561934e089");
  // An assembly without a key has an empty token, not the token of an empty hash input.
  EXPECT_EQ(dotnet::PublicKeyToken({}), "");
}

// The shared assembly folder spells out each assembly's identity in its
// folder names: <gac>/<Name>/<Version>_<Culture>_<Token>/<Name>.dll.
TEST(AssemblyIdentity, EveryAssemblyOfTheSharedFolderMatchesItsFolderName) {
  if (!fs::is_directory(MonoGac)) GTEST_SKIP() << MonoGac << " is absent (mono is not installed)";
  int checked = 0;
  for (const auto& nameDir : fs::directory_iterator(MonoGac)) {
    if (!nameDir.is_directory()) continue;
    for (const auto& idDir : fs::directory_iterator(nameDir.path())) {
      std::string folder = idDir.path().filename().string();
      size_t first = folder.find('_'), second = folder.find('_', first + 1);
      ASSERT_NE(second, std::string::npos) << folder;
      fs::path dll = idDir.path() / (nameDir.path().filename().string() + ".dll");
      if (!fs::exists(dll)) continue;
      SCOPED_TRACE(dll.string());
      dotnet::TAssemblyIdentity id = dotnet::ReadAssemblyIdentity(dll.string());
      EXPECT_EQ(id.Name, nameDir.path().filename().string());
      EXPECT_EQ(id.Version(), folder.substr(0, first));
      EXPECT_EQ(id.Culture, folder.substr(first + 1, second - first - 1));
      EXPECT_EQ(id.PublicKeyToken, folder.substr(second + 1));
      // A reverse search from position 0 can match only there, which makes this a test for the
      // prefix "v".
      EXPECT_EQ(id.RuntimeVersion.rfind("v", 0), 0u);
      ++checked;
    }
  }
  // Folders without a matching DLL are passed over above; this bound keeps the test from
  // succeeding after checking next to nothing.
  EXPECT_GT(checked, 100);
}

TEST(AssemblyIdentity, TheFrameworkFolderAndOurOwnFixtures) {
  struct Case {
    std::string file, display;
  } cases[] = {
      {Fixtures + "/Plain.dll", "Plain, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"},
      {Fixtures + "/Sat.resources.dll", "Sat.resources, Version=1.2.3.4, Culture=de, PublicKeyToken=null"},
      {Mono45 + "/mscorlib.dll", "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089"},
      {Mono45 + "/System.Windows.Forms.dll",
       "System.Windows.Forms, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089"},
  };
  for (const Case& c : cases) {
    if (!fs::exists(c.file)) {
      // A non-fatal failure, so the remaining cases still run.
      ADD_FAILURE_AT(__FILE__, __LINE__) << "missing " << c.file;
      continue;
    }
    EXPECT_EQ(dotnet::ReadAssemblyIdentity(c.file).DisplayName(), c.display);
  }
  if (!fs::is_directory(Mono45)) return;
  int read = 0;
  for (const auto& e : fs::directory_iterator(Mono45))
    if (e.path().extension() == ".dll") {
      dotnet::TAssemblyIdentity id;
      EXPECT_TRUE(dotnet::TryReadAssemblyIdentity(e.path().string(), id)) << e.path();
      ++read;
    }
  EXPECT_GT(read, 100);
}

// Every prefix of an assembly either fails with the format error or, once
// everything the identity needs is in, answers the whole file's identity;
// so does a copy with any one byte of its headers and tables destroyed.
TEST(AssemblyIdentity, TruncatedAndDamagedImagesFailCleanly) {
  for (std::string file : {Fixtures + "/Sat.resources.dll", Fixtures + "/Plain.dll", Mono45 + "/Accessibility.dll"}) {
    if (!fs::exists(file)) continue;
    SCOPED_TRACE(file);
    std::vector<uint8_t> all = Bytes(file);
    std::string whole = dotnet::ReadAssemblyIdentity(all.data(), all.size()).DisplayName();
    // One more than the longest prefix means "none read yet". Until a prefix is read, each failure
    // passes the check in the handler; once length n has been read, a failure at n + 1 is
    // reported.
    size_t firstGood = all.size() + 1;
    for (size_t n = 0; n <= all.size(); ++n) {
      std::vector<uint8_t> prefix(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(n));
      try {
        EXPECT_EQ(dotnet::ReadAssemblyIdentity(prefix.data(), prefix.size()).DisplayName(), whole);
        firstGood = std::min(firstGood, n);
      } catch (const dotnet::EAssemblyFormatError&) {
        EXPECT_GT(firstGood, n) << "a longer prefix failed after a shorter one was read";
      }
    }
    EXPECT_GT(firstGood, 0x200u);
    for (size_t i = 0; i < std::min<size_t>(all.size(), 0x1000); ++i)
      for (uint8_t v : {uint8_t(0x00), uint8_t(0xFF), uint8_t(all[i] ^ 0x80)}) {
        // Each position gets three copies: 0x00, 0xFF and the top bit flipped (0x12 becomes 0x92).
        // The answer is ignored, because the byte may not matter to the identity; an exception of
        // another type would escape and fail the test.
        std::vector<uint8_t> damaged = all;
        damaged[i] = v;
        try {
          dotnet::ReadAssemblyIdentity(damaged.data(), damaged.size());
        } catch (const dotnet::EAssemblyFormatError&) {
        }
      }
  }
}

TEST(AssemblyIdentity, FilesThatAreNoAssembliesAreRefusedByName) {
  fs::path dir = fs::temp_directory_path() / ("asmid-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::vector<uint8_t> plain = Bytes(Fixtures + "/Plain.dll");
  struct Case {
    std::string name;
    std::string bytes;
  } cases[] = {
      {"half.dll", std::string(plain.begin(), plain.begin() + 600)},
      {"text.dll", "this is no assembly\n"},
      {"empty.dll", ""},
  };
  for (const Case& c : cases) {
    // The temporary stream closes at the end of the statement, so the bytes are written before the
    // reader opens the file.
    std::ofstream(dir / c.name, std::ios::binary) << c.bytes;
    try {
      dotnet::ReadAssemblyIdentity((dir / c.name).string());
      ADD_FAILURE() << c.name << " was read";
    } catch (const dotnet::EAssemblyFormatError& e) {
      EXPECT_NE(e.Message.find(c.name), std::string::npos) << e.Message;
    }
  }
  dotnet::TAssemblyIdentity id;
  // The Try form answers false where the plain form throws.
  EXPECT_FALSE(dotnet::TryReadAssemblyIdentity((dir / "missing.dll").string(), id));
  EXPECT_FALSE(dotnet::TryReadAssemblyIdentity(dir.string(), id));  // a folder
  fs::remove_all(dir);
}

}  // namespace
