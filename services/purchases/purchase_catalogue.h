// purchase_catalogue.h -- the embedded store's products, as designer data: ids, types and the
// price and title shown in each locale.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "services/purchases/store_products.h"

namespace Corvane::Runtime::Purchases {

struct CatalogueProduct {
    std::string id;
    ProductType type = ProductType::Consumable;
    std::map<std::string, std::string> prices;  // locale ("en", "pt-BR") -> "$0.99"
    std::map<std::string, std::string> titles;
};

struct PurchaseCatalogue {
    static constexpr const char* kFileName = "purchase_catalogue.json";
    std::vector<CatalogueProduct> products;

    // Throws engine::json::JsonError naming the file and the field.
    static PurchaseCatalogue Load(const std::filesystem::path& file);
    // The product's text for `locale`: exact, then the same language, then "en", then any.
    static std::string ForLocale(const std::map<std::string, std::string>& texts,
                                 const std::string& locale);
};

}  // namespace Corvane::Runtime::Purchases
