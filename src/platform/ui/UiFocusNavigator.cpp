#include "platform/ui/UiFocusNavigator.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/input/InputState.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiEventSystem.h"

namespace rl {

namespace {
UiFocusNavigator* currentNavigator = nullptr;

bool containsWord(const std::string& name, const char* word) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.find(word) != std::string::npos;
}
}  // namespace

UiFocusNavigator::UiFocusNavigator(Scene& scene, InputState& input, const UiEventSystem& events)
    : scene_(scene), input_(input), events_(events) {
    candidates_.reserve(64);
    prompts_.reserve(64);
}

UiFocusNavigator::~UiFocusNavigator() {
    if (currentNavigator == this) currentNavigator = nullptr;
}

UiFocusNavigator* UiFocusNavigator::current() {
    return currentNavigator;
}

void UiFocusNavigator::makeCurrent() {
    currentNavigator = this;
}

void UiFocusNavigator::step() {
    if (!input_.padInUse()) {
        focused_ = nullptr;
        hadFocus_ = false;
        prompts_.clear();
        return;
    }
    collect();
    const Candidate* focus = find(focused_.get());
    if (!focus) {
        // The focused button went away (a new screen): take the one nearest to where it was, or the screen's main
        // button.
        focus = hadFocus_ ? nearestTo(lastRect_.center()) : preferred();
    }
    const struct {
        PadButton button;
        Vector2 direction;
    } moves[] = {
        {PadButton::Up, {0, 1}}, {PadButton::Down, {0, -1}}, {PadButton::Left, {-1, 0}}, {PadButton::Right, {1, 0}}};
    for (const auto& m : moves)
        if (focus && input_.getPadButtonDown(m.button))
            if (const Candidate* next = nextInDirection(*focus, m.direction)) focus = next;
    focused_ = focus ? focus->object : nullptr;
    hadFocus_ = focus != nullptr;
    if (focus) lastRect_ = focus->rect;
    if (focus && input_.getPadButtonDown(PadButton::Confirm)) input_.syntheticTap(focus->clickPoint);
    const Candidate* back = backButton();
    if (back && input_.getPadButtonDown(PadButton::Back)) input_.syntheticTap(back->clickPoint);
    collectPrompts(focus, back);
}

void UiFocusNavigator::setButtonPrompt(std::string method, std::string glyph, std::string key) {
    for (MethodPrompt& entry : methodGlyphs_)
        if (entry.method == method) {
            entry.glyph = std::move(glyph);
            entry.key = std::move(key);
            return;
        }
    methodGlyphs_.push_back({std::move(method), std::move(glyph), std::move(key)});
}

void UiFocusNavigator::collectPrompts(const Candidate* focus, const Candidate* back) {
    prompts_.clear();
    for (const Candidate& c : candidates_) {
        std::string_view glyph;
        if (&c == focus)
            glyph = input_.padFromKeyboard() ? confirmKey : confirmGlyph;
        else if (&c == back)
            glyph = input_.padFromKeyboard() ? backKey : backGlyph;
        else
            glyph = methodGlyph(*c.object);
        if (!glyph.empty()) prompts_.push_back({c.rect, glyph});
    }
}

std::string_view UiFocusNavigator::methodGlyph(const GameObject& object) const {
    if (methodGlyphs_.empty()) return {};
    const Button* button = object.getComponent<Button>();
    if (!button) return {};
    for (const PersistentCall& call : button->onClick.persistentCalls)
        for (const MethodPrompt& entry : methodGlyphs_)
            if (call.method == entry.method) return input_.padFromKeyboard() ? entry.key : entry.glyph;
    return {};
}

bool UiFocusNavigator::focusRect(Rect& out) const {
    const GameObject* o = focused_.get();
    if (!o || !o->activeInHierarchy()) return false;
    out = UiEventSystem::screenRectOf(*o);
    return true;
}

void UiFocusNavigator::collect() {
    candidates_.clear();
    for (GameObject* o : scene_.allObjects()) {
        if (!o->activeInHierarchy()) continue;
        const Button* b = o->getComponent<Button>();
        if (!b || !b->isInteractable()) continue;
        Vector2 p;
        if (!events_.clickPointOf(*o, p)) continue;
        candidates_.push_back({o, UiEventSystem::screenRectOf(*o), p});
    }
}

const UiFocusNavigator::Candidate* UiFocusNavigator::find(const GameObject* object) const {
    if (!object) return nullptr;
    for (const Candidate& c : candidates_)
        if (c.object == object) return &c;
    return nullptr;
}

const UiFocusNavigator::Candidate* UiFocusNavigator::preferred() const {
    // A screen's main action is its biggest button (PLAY, CONTINUE); ties go to the one drawn higher.
    const Candidate* best = nullptr;
    for (const Candidate& c : candidates_) {
        const float area = c.rect.width * c.rect.height;
        if (!best || area > best->rect.width * best->rect.height + 0.5f ||
            (area >= best->rect.width * best->rect.height - 0.5f && c.rect.center().y > best->rect.center().y))
            best = &c;
    }
    return best;
}

const UiFocusNavigator::Candidate* UiFocusNavigator::nearestTo(Vector2 point) const {
    const Candidate* best = nullptr;
    float bestDistance = 0;
    for (const Candidate& c : candidates_) {
        const float d = Vector2::distance(c.rect.center(), point);
        if (!best || d < bestDistance) {
            best = &c;
            bestDistance = d;
        }
    }
    return best;
}

const UiFocusNavigator::Candidate* UiFocusNavigator::nextInDirection(const Candidate& from, Vector2 direction) const {
    const Vector2 origin = from.rect.center();
    const Candidate* best = nullptr;
    float bestScore = 0;
    for (const Candidate& c : candidates_) {
        if (c.object == from.object) continue;
        const Vector2 d = c.rect.center() - origin;
        const float along = Vector2::dot(d, direction);
        if (along <= 1) continue;
        const float across = std::abs(Vector2::dot(d, {direction.y, -direction.x}));
        // Straight ahead wins over a nearer button far to the side.
        const float score = along + 2 * across;
        if (!best || score < bestScore) {
            best = &c;
            bestScore = score;
        }
    }
    return best;
}

const UiFocusNavigator::Candidate* UiFocusNavigator::backButton() const {
    for (const Candidate& c : candidates_)
        if (containsWord(c.object->name(), "close") || containsWord(c.object->name(), "back")) return &c;
    return nullptr;
}

}  // namespace rl
