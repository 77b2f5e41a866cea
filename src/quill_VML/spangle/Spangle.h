// A spangle: one displayed node of a spangle data tree, with its matrices, parameters, messages and section commands.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "quill_VML/common/QlVariant.h"

namespace quill {

class QlkSglDataControl;
class QlkResourceHolder;
class QlkAttachmentIndex;
struct SpangleData;
struct SpangleCommandDef;
class Spangle;

class SpangleTimer {
public:
    virtual ~SpangleTimer() = default;
    virtual void advance() {}
    virtual void release(Spangle* origin) { (void)origin; }
    float elapsed = 0.0f;
};

class SpangleComponent {
public:
    virtual ~SpangleComponent() = default;
    virtual std::int32_t kind() const = 0;
    // The value that key-track conditions compare and key-track actions write.
    virtual float value() const { return 0.0f; }
    virtual void setValue(float v) { (void)v; }
    float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // kind 100 components
};

// Kind 300: an animated texture with its texture-coordinate record.
class SpangleTextureComponent : public SpangleComponent {
public:
    std::int32_t kind() const override { return 300; }
    // Selects a frame of the texture; frames outside it are ignored.
    void selectFrame(std::int32_t frame)
    {
        if (frame >= 0 && frame < frameCount)
            selected = frame;
    }
    std::int32_t frameCount = 0, selected = 0;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    std::uint32_t uvSet = 0;
};

// Kind 400: a motion with a duration and a frame to show.
class SpangleMotionComponent : public SpangleComponent {
public:
    std::int32_t kind() const override { return 400; }
    virtual void setFrame(float f) { frame = f; }
    virtual float duration() const { return length; }
    float frame = 0, length = 0;
};

struct SpangleCommandRuntime {
    std::uint32_t result = 0, value = 0, state = 0;
    float start = 0.0f, duration = -1.0f;
    float word1 = 0.0f, word2 = 0.0f;
};

struct SpangleMessage {
    std::int32_t a, b, e, c, d;
};

struct SpangleParam {
    std::uint32_t key;
    std::uint32_t a, b, c;  // integers, or the bits of floats
};

// The nine creation words a factory receives.
struct SpangleCreation {
    std::int32_t w0 = -1;
    float f1 = -1.0f, f2 = -1.0f;
    std::int32_t w3 = 1, w4 = 0, w5 = 1, unset = 0, arg = 0, w8 = 0;
};

class Spangle {
public:
    using Factory = Spangle* (*)(Spangle* parent, QlkSglDataControl& control, const SpangleData& entry,
                                 const SpangleCreation& creation);
    using Command = std::uint32_t (*)(Spangle& node, const SpangleCommandDef& def,
                                      std::vector<std::unique_ptr<SpangleComponent>>& components);
    static constexpr std::uint32_t kErased = 1, kFlag400 = 0x400, kMatrixSaved = 0x4000, kQueueSections = 0x8000,
                                   kLinkedFrom = 0x10000, kResetFlags = 0x1E80;

    explicit Spangle(const SpangleData* data = nullptr);
    virtual ~Spangle();
    Spangle(const Spangle&) = delete;
    Spangle& operator=(const Spangle&) = delete;

    // Operations of the spangle kinds.
    virtual void erase() { flags |= kErased; }
    virtual std::int32_t kindQuery() const { return 0; }
    virtual bool ready() const { return true; }
    virtual void motion(std::int32_t a, std::int32_t c, std::int32_t d, std::int32_t b, std::int32_t e)
    {
        (void)a, (void)c, (void)d, (void)b, (void)e;
    }
    virtual void state(std::int32_t v, std::int32_t arg, std::int32_t on) { (void)v, (void)arg, (void)on; }
    virtual void sectionOp(std::int32_t a, std::int32_t v, std::int32_t e) { (void)a, (void)v, (void)e; }
    virtual void sectionNext(std::int32_t a, std::int32_t v, std::int32_t e) { (void)a, (void)v, (void)e; }
    virtual void timerOp(std::int32_t a, std::int32_t b) { (void)a, (void)b; }
    virtual void make(std::int32_t data, std::int32_t count, std::int32_t a, std::int32_t b, std::int32_t nativeId)
    {
        (void)data, (void)count, (void)a, (void)b, (void)nativeId;
    }
    virtual void changeSection(Spangle* self, std::int32_t kind, std::int32_t id, std::int32_t nativeId)
    {
        (void)self, (void)kind, (void)id, (void)nativeId;
    }
    virtual void receiveInt(std::int32_t key, std::int32_t value) { (void)key, (void)value; }
    virtual void receiveFloat(std::int32_t key, float value) { (void)key, (void)value; }
    virtual void setMomList(std::int32_t a, std::int32_t b) { (void)a, (void)b; }
    virtual void componentMatrix(float* out, const float* in, std::int32_t component) { (void)out, (void)in, (void)component; }

    // Tree.
    void addChild(Spangle* child);  // the factories' link step: appended after the last child
    Spangle* findByKind(std::uint32_t kind);
    Spangle* findByKindAndNumber(std::uint32_t kind, std::int32_t number);
    Spangle* findById(std::int32_t id);
    bool containsKind(std::uint32_t kind) const;
    Spangle* root();
    Spangle* resolveTarget(std::int32_t which, std::uint32_t kind);
    SpangleComponent* findComponent(std::int32_t kind, std::int32_t n);
    std::uint32_t findCommandResult(std::uint32_t key) const;
    std::int32_t childCount(std::int32_t kind) const;
    std::int32_t descendantCount(std::int32_t kind, std::int32_t depth) const;
    std::int32_t countByKind(std::uint32_t kind) const;
    bool collectByKind(std::uint32_t kind);

    // Matrices.
    void resetSpangle();
    void setMatrix(const float m[16]);
    const float* getMatrix(std::int32_t k);
    float* matrixPtr() { return _matrix; }
    void translateSpangle(float x, float y, float z);
    void translateByKind(std::int32_t kind, std::int32_t number, float x, float y, float z);
    void saveMatrix();
    static void multiplyMatrix(float m[16], const float a[16]);
    void setLink(Spangle* other);

    // Parameters and variants.
    void setIntParam(std::uint32_t key, std::int32_t a, std::int32_t b, std::int32_t c);
    void setFloatParam(std::uint32_t key, float a, float b, std::uint32_t c);
    bool getIntParam(std::uint32_t key, std::int32_t* a, std::int32_t* b, std::int32_t* c) const;
    bool getFloatParam(std::uint32_t key, float* a, float* b, std::uint32_t* c) const;
    void clearParams() { _params.clear(); }
    void setVariantInt(std::int32_t i, std::int32_t v);
    void setVariantFloat(std::int32_t i, float v);
    void setVariantText(std::int32_t i, const char* v);

    // Sections and commands.
    void gotoSection(std::int32_t index, bool keepMatrix);
    void gotoSectionById(std::int32_t id);
    std::int32_t resolveSection(std::int32_t id, bool strict) const;
    void runCommand(SpangleCommandRuntime& runtime, const SpangleCommandDef& def);
    void retireCommands(bool now);
    void updateTimers();
    void addMessage(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d, std::int32_t e);
    static void releaseErased(Spangle* origin);
    bool allReady() const;
    void setFlag(bool on);
    void setFlagTree(bool on);
    void setLayer(std::int32_t v);

    std::int32_t number = 0;
    std::int32_t id = 0;
    std::int32_t* owner = nullptr;  // the owner's value that releaseErased swaps for the walk
    std::int32_t ownerValue = 0;
    const SpangleData* data = nullptr;
    std::unique_ptr<SpangleTimer> timer;
    std::vector<std::unique_ptr<SpangleComponent>> components;
    std::vector<SpangleCommandRuntime> resident1, resident2, commands;
    std::vector<SpangleMessage> messages;
    std::size_t retiredBlocks = 0;
    Spangle* firstChild = nullptr;
    Spangle* nextSibling = nullptr;
    Spangle* parent = nullptr;
    Spangle* linked = nullptr;
    std::vector<Spangle*> collected;
    float baseMatrix[16];
    std::unique_ptr<float[]> sectionMatrix, offsetMatrix, savedMatrix, auxMatrix;
    std::vector<QlVariant> variants;
    std::uint32_t flags = kResetFlags;
    float opacity = 1.0f;
    float timeRate = 1.0f;
    std::int32_t makeCount = 0, makeNumber = 0;
    std::int32_t section = 0;
    std::uint8_t layer = 0;

    // Fields of a spangle that carries a script (bit 2 of flags below).
    struct Script {
        std::uint32_t flags = 0;  // bit 1 error, bit 2 carries a script, bit 4 left out of the signals to all
        std::int32_t messageValue = 0, scriptValue = 0, key = 0;
        std::int32_t event = -1, eventArgument = 0, eventState = 0;
        std::vector<Spangle*> watch;
        std::vector<std::int32_t> values, posts;
    } script;
    bool carriesScript() const { return script.flags & 4; }

    // The owner's resource directory and attachments (cuts), and a resource server's data controls.
    QlkResourceHolder* resources = nullptr;
    std::vector<QlkSglDataControl*> dataControls;
    std::vector<std::int32_t> targets;  // the target list of the kinds that take targets (type 10014)
    const QlkAttachmentIndex* attachmentIndex = nullptr;
    // The i-th data control of a resource server, null past the list.
    QlkSglDataControl* entryObject(std::size_t i) const { return i < dataControls.size() ? dataControls[i] : nullptr; }

private:
    float _ownMatrix[16];
    float* _matrix = _ownMatrix;
    std::vector<SpangleParam> _params;  // newest first
};

// Creation through the factory registry: null without a control, an entry, a registry or a factory.
Spangle* createSpangle(Spangle* parent, QlkSglDataControl* control, std::int32_t index, std::int32_t arg);
// The registry searches: the direct table or the bucket chain; a miss posts message 1 or 2.
struct SpangleRegistry {
    static constexpr std::uint32_t kBuckets = 20;
    bool error = false;
    std::uint32_t directLimit;
    std::vector<void*> direct;
    struct Entry {
        void* function;
        std::uint32_t id;
    };
    std::vector<Entry> buckets[kBuckets];
    explicit SpangleRegistry(std::uint32_t limit) : directLimit(limit), direct(limit, nullptr) {}
    void add(std::uint32_t id, void* function);
    void* find(std::uint32_t id, int messageCode) const;
};
SpangleRegistry*& factoryRegistry();
SpangleRegistry*& commandRegistry();
Spangle::Factory findFactory(std::uint32_t id);
Spangle::Command findCommand(std::uint32_t id);

void lookAtMatrix(float out[16], const float eye[3], const float target[3], const float up[3]);

} // namespace quill
