#pragma once
// SEAM: the flying-currency effect belongs to the store layer, which sits above this one, so
// the page registry holds it through this interface and only initialises it with the pages.
// The effect's record derives from it and is handed to UIController::currencyCloud in the
// scene.

namespace Kestrel {

class CurrencyCloudLink {
  public:
    virtual ~CurrencyCloudLink() = default;
    // Called once, by UIController::InitialisePages, after every page is initialised.
    virtual void Initialise() = 0;
};

}  // namespace Kestrel
