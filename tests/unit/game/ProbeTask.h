// A task that writes what happens to it into a shared log, for tests of walks and orders.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "task/Task.h"

class CProbeTask : public CMover {
public:
    CProbeTask(CTaskList* list, std::string name, std::vector<std::string>* log)
        : CMover(list), name_(std::move(name)), log_(log) {}
    ~CProbeTask() override { log_->push_back("delete " + name_); }

    int Move() override {
        log_->push_back("move " + name_);
        if (onMove) {
            onMove();
        }
        return keep ? 1 : 0;
    }
    void Draw() override { log_->push_back("draw " + name_); }

    bool keep = true;
    std::function<void()> onMove;

private:
    std::string name_;
    std::vector<std::string>* log_;
};
