// purchase_catalogue.cpp -- reading the catalogue through the engine's JSON reader.
#include "services/purchases/purchase_catalogue.h"

#include <fstream>
#include <set>
#include <sstream>

#include "engine/json/json_reader.h"

namespace Corvane::Runtime::Purchases {

namespace {

// Turns the catalogue JSON into products and picks the text to show for a locale. Load reads the
// whole file, checks each product and passes its price and title objects through Texts, which
// refuses an empty object; ForLocale later chooses from such maps. A wrong field ends the load
// with an exception, so a caller gets a complete catalogue or none.
std::map<std::string, std::string> Texts(const engine::json::JsonNode& node) {
    if (!node.IsObject())
        node.Fail("must be an object of texts by locale");
    std::map<std::string, std::string> texts;
    for (const auto& [locale, text] : node.Members())
        texts[locale] = text.String();
    if (texts.empty())
        node.Fail("needs a text for at least one locale");
    return texts;
}

}  // namespace

PurchaseCatalogue PurchaseCatalogue::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw engine::json::JsonError(file.string(), "(top level)", "cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    const auto document = engine::json::JsonDocument::Parse(text.str(), file.string());
    engine::json::JsonObject root(document.Root());
    PurchaseCatalogue catalogue;
    std::set<std::string> ids;
    for (const engine::json::JsonNode& node : root.Field("products").Array()) {
        engine::json::JsonObject entry(node);
        CatalogueProduct product;
        product.id = entry.Field("id").String();
        // The insert reports false for an id already in the set, so a repeated id fails the load
        // just as an empty one does.
        if (product.id.empty() || !ids.insert(product.id).second)
            entry.Field("id").Fail("must be a product id used once");
        const std::string type = entry.String("type", "Consumable");
        if (type == "Consumable")
            product.type = ProductType::Consumable;
        else if (type == "NonConsumable")
            product.type = ProductType::NonConsumable;
        else if (type == "Subscription")
            product.type = ProductType::Subscription;
        else
            entry.Field("type").Fail("must be Consumable, NonConsumable or Subscription");
        product.prices = Texts(entry.Field("price"));
        // Titles may be left out; ForLocale then gives an empty string for them.
        if (auto titles = entry.Optional("title"))
            product.titles = Texts(*titles);
        entry.Finish();
        catalogue.products.push_back(std::move(product));
    }
    root.Finish();
    return catalogue;
}

std::string PurchaseCatalogue::ForLocale(const std::map<std::string, std::string>& texts,
                                         const std::string& locale) {
    if (auto exact = texts.find(locale); exact != texts.end())
        return exact->second;
    // Without a '-', find gives npos and substr keeps the whole string, so "pt" and "pt-BR" both
    // reduce to "pt". The map runs in key order: asked for "pt-AO" with "pt-BR" and "pt-PT"
    // present, the loop returns the "pt-BR" text.
    const std::string language = locale.substr(0, locale.find('-'));
    for (const auto& [key, text] : texts)
        if (key.substr(0, key.find('-')) == language)
            return text;
    if (auto en = texts.find("en"); en != texts.end())
        return en->second;
    return texts.empty() ? std::string() : texts.begin()->second;
}

}  // namespace Corvane::Runtime::Purchases
