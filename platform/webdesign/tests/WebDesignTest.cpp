#include <gtest/gtest.h>
#include <unistd.h>
#include <filesystem>
#include "platform/host/Projects.h"
#include "platform/webdesign/WebDesign.h"

using namespace webdesign;
using host::ReadTextFile;
using host::WriteTextFileSafely;
namespace fs = std::filesystem;

TEST(WebDesign, IsPascalOnlyForThePascalPersonality) {
  EXPECT_TRUE(IsPascal("Orvane.Personality"));
  EXPECT_TRUE(IsPascal("ORVANE.personality"));
  EXPECT_FALSE(IsPascal("NimbrelPlusPlus.Personality"));
  EXPECT_FALSE(IsPascal(""));
  EXPECT_FALSE(IsPascal("Orvane"));
}

TEST(WebDesign, EnsuringADefaultNeitherFiresNorOverwritesTheSavedValue) {
  fs::path file = fs::temp_directory_path() / ("bindopt-" + std::to_string(getpid()) + ".ini");
  WriteTextFileSafely(file.string(), "[Wizard State]\nRememberLastInput=False\nFormLeft=12\n");
  std::string before = ReadTextFile(file.string());
  rtl::TIniFile ini(file.string());
  std::vector<std::string> changes;
  auto writeThrough = TBindingOptions::WriteThrough(ini);
  TBindingOptions options("Wizard State", [&](TBindingOptions& o, const std::string& k, const std::string& v) {
    changes.push_back(k + "=" + v);
    writeThrough(o, k, v);
  });
  options.EnsureDefault("RememberLastInput", "True");
  options.EnsureDefault("Extra", "1");
  EXPECT_EQ(ReadTextFile(file.string()), before);
  options.LoadFromIni(ini);
  EXPECT_TRUE(changes.empty());
  EXPECT_EQ(ReadTextFile(file.string()), before);
  EXPECT_FALSE(options.GetBool("RememberLastInput", true));  // the saved value wins
  EXPECT_EQ(options.GetValue("formleft"), "12");
  EXPECT_EQ(options.GetValue("Extra"), "1");

  options.SetValue("LastWSDLDir", "/data/wsdl");
  EXPECT_EQ(ini.ReadString("Wizard State", "LastWSDLDir", ""), "/data/wsdl");
  options.Clear();
  EXPECT_EQ(options.Count(), 0);
  EXPECT_FALSE(ini.SectionExists("Wizard State"));
  EXPECT_EQ(changes, (std::vector<std::string>{"LastWSDLDir=/data/wsdl", "="}));
  fs::remove(file);
}

TEST(WebDesign, LoadSkipsLinesWithoutValuesAndKeepsEmptyOnes) {
  rtl::TStringList lines;
  lines.SetText("0=a.wsdl\n1=\njunk\n=nokey\n2=c.wsdl\n");
  TBindingOptions files("InputFiles");
  files.Load(lines);
  EXPECT_EQ(files.Count(), 3);
  EXPECT_EQ(files.GetValue("0"), "a.wsdl");
  EXPECT_TRUE(files.HasValue("1"));
  EXPECT_EQ(files.GetValue("1"), "");
  EXPECT_EQ(files.GetValue("2"), "c.wsdl");
  files.SetValue("1", "");  // no handler: nothing else happens
  EXPECT_TRUE(files.HasValue("1"));
}

TEST(WebDesign, ALongSectionLoadsWithItsLaterLinesWinning) {
  rtl::TStringList lines;
  for (int i = 0; i < 20000; ++i) lines.Add("k" + std::to_string(i) + "=v" + std::to_string(i));
  lines.Add("K7=later");  // the same key in another case replaces the value
  TBindingOptions options("InputFiles");
  options.EnsureDefault("k3", "default");
  options.Load(lines);
  EXPECT_EQ(options.Count(), 20000);
  EXPECT_EQ(options.GetValue("k3"), "v3");
  EXPECT_EQ(options.GetValue("k7"), "later");
  EXPECT_EQ(options.Name(7), "K7");
  EXPECT_EQ(options.GetValue("k19999"), "v19999");
}
