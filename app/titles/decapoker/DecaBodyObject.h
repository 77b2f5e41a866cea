// A game object over one schedule's body: the banners and hit lists of the table and the high layer.
#pragma once

#include <memory>
#include <utility>

#include "framework/GameObject.h"

namespace app {

// The table's and the high layer's objects of one kind share their body class; the object only
// owns the body and hands it the frame.
template <class Body> class DecaBodyObject : public GameObject {
public:
    bool load() override { return body_->load(); }
    bool isReady() override { return body_->isReady(); }
    void onStart() override { body_->onStart(); }
    void update() override { body_->update(); }
    void draw(glb::SceneHandle* scene) override { body_->draw(scene); }
    bool release() override { return body_->release(); }

protected:
    explicit DecaBodyObject(std::unique_ptr<Body> body) : body_(std::move(body)) {}
    Body& body() { return *body_; }

private:
    std::unique_ptr<Body> body_;
};

} // namespace app
