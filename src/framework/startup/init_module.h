#pragma once
// A start-up module: one authored entry of the start-up list that creates an application-wide
// service. The start-up object runs every module's CreateComponent when it is created and
// every module's StartInit on its first frame, in list order.

#include <string>
#include <string_view>

namespace Kestrel {

class Initialiser;

// Where a module class sits in the authoring tool's module menu. Nothing reads it at run
// time; each module class carries one as kRegisterModule.
struct RegisterModuleAttribute {
    std::string_view path;
};

class InitModule {
  public:
    InitModule() = default;
    explicit InitModule(std::string name) : moduleName(std::move(name)) {}
    virtual ~InitModule() = default;
    InitModule(const InitModule&) = delete;
    InitModule& operator=(const InitModule&) = delete;

    // Runs when the start-up object is created.
    virtual void CreateComponent(Initialiser& initialiser) = 0;
    // Runs on the start-up object's first frame.
    virtual void StartInit(Initialiser& initialiser) { (void)initialiser; }

    std::string moduleName = "Default Module";
};

}  // namespace Kestrel
