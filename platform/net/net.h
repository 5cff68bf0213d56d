#pragma once

// Downloads over http and https for the program's few web features.
#include "platform/net/fetcher.h"
#include "platform/net/reply.h"
