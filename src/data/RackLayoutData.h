#pragma once
// What one shelf layer of a rack holds, as the rack record saves it: {"GoodsID":5,"Count":8}.

namespace mm {

struct RackLayoutData {
    // Item id of the goods on the layer; -1 for an empty layer.
    int GoodsID = -1;
    int Count = 0;

    bool operator==(const RackLayoutData&) const = default;
};

}  // namespace mm
