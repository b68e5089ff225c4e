#pragma once
#include <string>

namespace rl {

// A linked vertex + fragment shader pair. Needs a current GL context for its whole life.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // False with the compiler's log in error.
    bool build(const char* vertexSource, const char* fragmentSource, std::string& error);
    void use() const;
    unsigned int id() const { return program_; }
    int uniform(const char* name) const;

private:
    unsigned int program_ = 0;
};

}  // namespace rl
