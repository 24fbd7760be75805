#pragma once
// A product as it travels along the checkout: its item id and the selling price fixed when a customer took
// it. Never saved.

namespace mm {

struct ProductData {
    int id = 0;
    float price = 0.0f;

    bool operator==(const ProductData&) const = default;
};

}  // namespace mm
