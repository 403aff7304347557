// The stage checker: reads a stage file as the game reads it and names, line by line, what the game
// would silently do wrong with it. Every line that brings enemies is also played on its own, headless,
// to see whether what it brings ever comes into view.
#pragma once

#include <istream>
#include <string>
#include <vector>

class CScriptEntry;

struct CScriptProblem {
    int Line;
    std::string What;
};

class CScriptChecker {
public:
    // Each line is played for at most this many seconds of game time, less once all it brought is gone.
    explicit CScriptChecker(float simulatedSeconds = 60.0f);

    // Starts the headless kit and the world g_pWorld that Check plays its lines in: the camera set up,
    // no game data loaded, and no high score read or written. False when the kit can't start.
    static bool StartWorld();

    // The problems in line order; none for a clean stage. Lines are played in the world g_pWorld, which
    // must have its camera set up (StartWorld); the check clears the world before and after each line.
    std::vector<CScriptProblem> Check(std::istream& in);

private:
    struct Piece {
        int line;
        std::string text;
    };

    void ReadPieces(std::istream& in);
    void CheckWords();
    void CheckCommand(const Piece& piece, const std::vector<std::string>& words);
    void CheckValues(const CScriptEntry& entry);
    void CheckOrder(const std::vector<const CScriptEntry*>& entries);
    void CheckEnding(const std::vector<const CScriptEntry*>& entries);
    void CheckEndingAfterBlack(const std::vector<const CScriptEntry*>& entries);
    void Simulate(const std::vector<const CScriptEntry*>& entries);
    void Report(int line, std::string what);
    bool LineHasProblem(int line) const;

    float simulatedSeconds_;
    int lineCount_ = 0;
    std::string text_; // the stage as read, for the game's own reader
    std::vector<Piece> pieces_;
    std::vector<CScriptProblem> problems_;
};
