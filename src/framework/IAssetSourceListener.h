#pragma once
// What the asset manager reports to the start-up gate while it prepares the assets.

namespace mm {

class IAssetSourceListener {
public:
    virtual ~IAssetSourceListener() = default;
    // The asset service's initialisation has completed (whatever its outcome).
    virtual void InitSuccess() = 0;
    // The requested content is present.
    virtual void DownloadSuccess() = 0;
    // The requested content could not be fetched.
    virtual void DownloadError() = 0;
    // Download progress, 0 to 1, once per frame while downloading.
    virtual void Downloading(float percent) = 0;
};

}  // namespace mm
