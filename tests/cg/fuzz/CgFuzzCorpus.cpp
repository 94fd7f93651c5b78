// Writes the seeds of the Cg compiler's fuzz target: the programs of the given folders, each with the files it
// includes as the target reads them (CgFuzzInput.h), and small programs for each kind of preprocessor directive.
//   CgFuzzCorpus <program folder>... <seed folder>
#include "CgFuzzInput.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// Zero bytes separate a program from the files it includes.
const std::string DIRECTIVE_SEEDS[] = {
    "#define K 0.5\n#define MIX(a, b) lerp(a, b, K)\n#define TEX(n) TEXCOORD##n\n#define Q(x) #x\n"
    "float4 main(float4 c : COLOR0, float4 t : TEX(1)) : COLOR { return MIX(c, t); }\n#undef K\n"s,
    "#define LEVEL 3\n#if defined(LEVEL) && LEVEL * 2 > (1 << 2) ? 1 : 0\nfloat4 main() : COLOR { return 1; }\n"
    "#elif LEVEL % 2 == 1 || !defined LEVEL\n#else\n#endif\n#ifdef X\n#ifndef Y\n#endif\n#endif\n"s,
    "#include \"1.cgh\"\n#include \"1.cgh\"\nfloat4 main() : COLOR { return SHADE(Tint); }\n"
    "\0#pragma once\n#include \"2.cgh\"\nuniform float4 Tint;\n#define SHADE(c) (c * HALF)\n"
    "\0#define HALF 0.5\n"s,
    "#line 40 \"generated.cg\"\n#define f(x) g(x)\n#define g(x) f(x) + x\n"
    "float4 main() : COLOR \\\n{ return f(1); }\n#error never\n#pragma anything\n"s,
};

std::string Read(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void Write(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// The program with each file it includes from its folder renamed as the target names them, appended after it.
std::string WithIncludes(const fs::path& program)
{
    std::string text = Read(program);
    std::string files;
    std::map<std::string, std::string> renamed;
    const std::string directive = "#include \"";
    for (size_t at = text.find(directive); at != std::string::npos; at = text.find(directive, at + 1))
    {
        size_t start = at + directive.size();
        size_t end = text.find('"', start);
        if (end == std::string::npos)
            break;
        const std::string name = text.substr(start, end - start);
        if (!renamed.count(name) && fs::is_regular_file(program.parent_path() / name) &&
            renamed.size() + 1 < Orna::Fuzz::CG_FUZZ_MAX_FILES)
        {
            files += '\0' + Read(program.parent_path() / name);
            renamed[name] = Orna::Fuzz::CgFuzzFileName(renamed.size() + 1);
        }
        if (renamed.count(name))
            text.replace(start, end - start, renamed[name]);
    }
    return text + files;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: CgFuzzCorpus <program folder>... <seed folder>\n";
        return 2;
    }
    const fs::path seeds = argv[argc - 1];
    for (int i = 1; i < argc - 1; ++i)
    {
        for (const fs::directory_entry& entry : fs::directory_iterator(argv[i]))
        {
            if (entry.is_regular_file())
                Write(seeds / entry.path().filename(), WithIncludes(entry.path()));
        }
    }
    int number = 0;
    for (const std::string& seed : DIRECTIVE_SEEDS)
        Write(seeds / ("directives" + std::to_string(++number) + ".cg"), seed);
    return 0;
}
