#pragma once
// Marks a load or save as running for the life of the object (templateBusy()).
namespace tpl {

class BusyScope {
public:
    BusyScope();
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
};

} // namespace tpl
