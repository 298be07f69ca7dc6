// Both programs carry the same application manifest: aware of each monitor's
// DPI, Common Controls 6, Windows 7 to 10/11, run as the user who starts them.
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <windows.h>

#include <set>
#include <string>

namespace {

// The first program's manifest is the reference that the other program's manifest must match byte
// for byte.
const wchar_t* const kPrograms[] = {L"Vistrel.exe", L"Snapwick.exe"};

// The manifest resource (1, RT_MANIFEST) of a program beside this test.
std::string ManifestOf(const wchar_t* program) {
    // Loaded as a data file, so its resources can be read without running any of its code; a
    // missing program gives an empty string, and the test's assertion reports that.
    HMODULE module = LoadLibraryExW(program, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) return std::string();
    std::string text;
    if (HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), RT_MANIFEST)) {
        HGLOBAL loaded = LoadResource(module, found);
        const char* bytes = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
        // The resource is not null-terminated, so its size bounds the copy; the copy keeps the
        // text valid after FreeLibrary unmaps the module.
        if (bytes) text.assign(bytes, SizeofResource(module, found));
    }
    FreeLibrary(module);
    return text;
}

// The element at a path of names below root, or null.
const tinyxml2::XMLElement* At(const tinyxml2::XMLElement* root, std::initializer_list<const char*> path) {
    const tinyxml2::XMLElement* e = root;
    // Once a step finds nothing, the pointer stays null for the rest of the path; an empty path
    // returns the root itself.
    for (const char* name : path) e = e ? e->FirstChildElement(name) : nullptr;
    return e;
}

std::string TextAt(const tinyxml2::XMLElement* root, std::initializer_list<const char*> path) {
    const tinyxml2::XMLElement* e = At(root, path);
    // A missing element or text gives "", so a failed comparison prints a value instead of
    // dereferencing null.
    return e && e->GetText() ? e->GetText() : "";
}

std::string AttributeAt(const tinyxml2::XMLElement* root, std::initializer_list<const char*> path, const char* name) {
    const tinyxml2::XMLElement* e = At(root, path);
    return e && e->Attribute(name) ? e->Attribute(name) : "";
}

}  // namespace

TEST(ProgramManifest, BothProgramsDeclareTheSameAwarenessControlsSystemsAndRights) {
    const std::string vistrel = ManifestOf(kPrograms[0]);
    for (const wchar_t* program : kPrograms) {
        const std::string text = ManifestOf(program);
        // Each wide character is narrowed one by one, which is enough for these ASCII file names.
        const std::string name(program, program + wcslen(program));
        ASSERT_FALSE(text.empty()) << name << " has no application manifest";
        EXPECT_EQ(text, vistrel) << name << "'s manifest is not Vistrel.exe's";
        tinyxml2::XMLDocument doc;
        // The length is passed because the text has no terminating null.
        ASSERT_EQ(doc.Parse(text.data(), text.size()), tinyxml2::XML_SUCCESS) << name;
        const tinyxml2::XMLElement* assembly = doc.RootElement();
        ASSERT_NE(assembly, nullptr);
        EXPECT_STREQ(assembly->Name(), "assembly");
        EXPECT_STREQ(assembly->Attribute("xmlns"), "urn:schemas-microsoft-com:asm.v1");

        const tinyxml2::XMLElement* settings = At(assembly, {"application", "windowsSettings"});
        // Windows tries the listed awareness values in order, so PerMonitorV2 comes first with
        // PerMonitor as the fallback; the older dpiAware "true/pm" below covers systems that
        // ignore dpiAwareness.
        EXPECT_EQ(TextAt(settings, {"dpiAwareness"}), "PerMonitorV2, PerMonitor") << name;
        EXPECT_EQ(AttributeAt(settings, {"dpiAwareness"}, "xmlns"),
                  "http://schemas.microsoft.com/SMI/2016/WindowsSettings");
        EXPECT_EQ(TextAt(settings, {"dpiAware"}), "true/pm") << name;
        EXPECT_EQ(AttributeAt(settings, {"dpiAware"}, "xmlns"),
                  "http://schemas.microsoft.com/SMI/2005/WindowsSettings");

        const std::initializer_list<const char*> controls = {"dependency", "dependentAssembly", "assemblyIdentity"};
        EXPECT_EQ(AttributeAt(assembly, controls, "name"), "Microsoft.Windows.Common-Controls") << name;
        EXPECT_EQ(AttributeAt(assembly, controls, "version"), "6.0.0.0") << name;
        EXPECT_EQ(AttributeAt(assembly, controls, "publicKeyToken"), "6595b64144ccf1df") << name;

        std::set<std::string> systems;
        // Each supportedOS Id is collected, and a missing Id is stored as "". Comparing whole sets
        // catches both extra and missing systems, but duplicate entries collapse into one.
        for (auto* os = At(assembly, {"compatibility", "application", "supportedOS"}); os;
             os = os->NextSiblingElement("supportedOS"))
            systems.insert(os->Attribute("Id") ? os->Attribute("Id") : "");
        const std::set<std::string> sevenToEleven = {
            "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  // 7
            "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  // 8
            "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  // 8.1
            "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  // 10 and 11
        };
        EXPECT_EQ(systems, sevenToEleven) << name;

        // asInvoker runs each program with the rights of the user who starts it, so no elevation
        // is requested.
        EXPECT_EQ(
            AttributeAt(assembly, {"trustInfo", "security", "requestedPrivileges", "requestedExecutionLevel"}, "level"),
            "asInvoker")
            << name;
    }
}
